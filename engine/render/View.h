#pragma once
#include "engine/view/DrawnView.h"

// The camera a frame is drawn from, in the matrices the shaders take.
using View = DrawnView;
