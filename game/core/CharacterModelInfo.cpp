#include "game/core/CharacterModelInfo.h"

OC_REGISTER_COMPONENT(CharacterModelInfo)
