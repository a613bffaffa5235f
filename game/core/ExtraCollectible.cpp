#include "game/core/ExtraCollectible.h"

OC_REGISTER_COMPONENT(ExtraCollectible)
