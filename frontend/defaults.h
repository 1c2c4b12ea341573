// The state the program starts in.
#pragma once

// Built-in defaults of the settings and of the time control, and the
// protocol state before a protocol has been chosen.
void set_default_settings();
