#pragma once
// The whole tweener family in one include.
#include "kit/tween/CanvasGroupAlphaTweeners.h"
#include "kit/tween/ImageColorTweeners.h"
#include "kit/tween/MaterialColorTweeners.h"
#include "kit/tween/PositionTweeners.h"
#include "kit/tween/RotationTweeners.h"
#include "kit/tween/ScaleTweeners.h"
#include "kit/tween/ValueTweeners.h"
#include "kit/tween/ZestTweener.h"
