/*
 * Registers the module and finds the current one by scene search.
 */
#include "StandaloneInputModule.h"

#include "UiSearch.h"

RS_REGISTER_COMPONENT(StandaloneInputModule, Component)

StandaloneInputModule* StandaloneInputModule::Current() { return UiSearch::FirstEnabled<StandaloneInputModule>(); }
