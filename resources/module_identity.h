/* The module's identity, shared by the code and the resource scripts (plain macros only:
   the resource compiler reads this file too). */
#ifndef OVFX_MODULE_IDENTITY_H
#define OVFX_MODULE_IDENTITY_H

/* Reported by GlobalSetup and stored as the "eVER" property: they must never differ. */
#define OVFX_EFFECT_VERSION 0x00088002

#define OVFX_MODULE_FILE_NAME "OvFilterColorThreeWay.ovx"

/* The effect's name as the user sees it; the property resource spells it inside its "name" property. */
#define OVFX_EFFECT_NAME "Three-Way Color Corrector"

#endif
