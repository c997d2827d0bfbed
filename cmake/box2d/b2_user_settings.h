// Box2D settings for Plankfall. Box2D reads this file instead of its defaults
// when B2_USER_SETTINGS is defined; every target that includes a Box2D header
// must see the same definition (the Box2D target carries it as a usage
// requirement), or b2PolygonShape would change layout between translation units.
#pragma once

#include <stdarg.h>
#include <stdint.h>

// b2_settings.h has included b2_types.h and b2_api.h before this file.

#define b2_lengthUnitsPerMeter 1.0f

// Level outlines and the pieces cut from them carry up to 45 vertices.
#define b2_maxPolygonVertices 45

struct B2_API b2BodyUserData {
  b2BodyUserData() { pointer = 0; }
  uintptr_t pointer;
};

struct B2_API b2FixtureUserData {
  b2FixtureUserData() { pointer = 0; }
  uintptr_t pointer;
};

struct B2_API b2JointUserData {
  b2JointUserData() { pointer = 0; }
  uintptr_t pointer;
};

B2_API void* b2Alloc_Default(int32 size);
B2_API void b2Free_Default(void* mem);

inline void* b2Alloc(int32 size) {
  return b2Alloc_Default(size);
}
inline void b2Free(void* mem) {
  b2Free_Default(mem);
}

B2_API void b2Log_Default(const char* string, va_list args);

inline void b2Log(const char* string, ...) {
  va_list args;
  va_start(args, string);
  b2Log_Default(string, args);
  va_end(args);
}
