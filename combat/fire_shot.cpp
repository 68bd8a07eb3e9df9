// The shot; its effects come with the combat work.
#include "combat/fire_shot.h"

void fireShot() {}
