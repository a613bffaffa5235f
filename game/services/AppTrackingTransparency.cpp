/*
 * Registers the component type; its behaviour is entirely in the header.
 */
#include "game/services/AppTrackingTransparency.h"

OC_REGISTER_COMPONENT(AppTrackingTransparency)
