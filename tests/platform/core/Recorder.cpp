/*
 * Registers the Recorder test component, with Component as its base.
 */
#include "Recorder.h"

RS_REGISTER_COMPONENT(Recorder, Component)
