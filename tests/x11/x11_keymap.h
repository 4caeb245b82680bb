#pragma once

// Reads the X display's keyboard mapping (kept apart: Xlib's macros clash with Qt).

#include <set>

// Every keysym bound to any keycode of $DISPLAY; empty when it cannot be read.
std::set<unsigned long> keysymsOnKeymap();
