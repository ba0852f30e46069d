/*
 * Registers the component that marks a level; it adds no behaviour.
 */
#include "LevelController.h"

RS_REGISTER_COMPONENT(LevelController, Component)
