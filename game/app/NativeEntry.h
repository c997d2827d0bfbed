#pragma once

// What the Java side calls when it loads the library and when its GL surface is
// (re)created. The desktop host does not use these; it drives PlankfallApp itself.

// Hands the Java VM to the Java bridge; returns the JNI version the library needs (1.4).
int PlankfallOnLoad(void* javaVM);

// First call: sizes the view, creates the application object and launches it. Later
// calls come after the GL context was lost and recreated: shaders, GL state and
// textures are reloaded and "event_come_to_foreground" is posted. Called with the renderer's
// GL context current, the engine draws into it (a new context generation on later calls);
// without a current context the game runs headless.
void PlankfallNativeInit(int width, int height);

// True once the application object exists (tests).
bool PlankfallHasApplication();
class PlankfallApp;
PlankfallApp* PlankfallApplication();
