/*
 * Registers the pedal component, whose behaviour is all in its header.
 */
#include "platform/vehicle/DrivingPedal.h"

OC_REGISTER_COMPONENT(oc::DrivingPedal)
