/*
 * Registers the skin asset type, whose fields are declared in the header.
 */
#include "game/core/WeaponSkinItem.h"

OC_REGISTER_ASSET(WeaponSkinItem)
