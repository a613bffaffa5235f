/*
 * Registers the arrival marker component; its one field is bound in the header.
 */
#include "game/quests/AdjoiningPointDestination.h"

OC_REGISTER_COMPONENT(AdjoiningPointDestination)
