#include "game/core/GemCollectible.h"

OC_REGISTER_COMPONENT(GemCollectible)
