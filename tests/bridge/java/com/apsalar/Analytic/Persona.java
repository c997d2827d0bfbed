package com.apsalar.Analytic;

import com.plankfall.harness.Calls;

public final class Persona {
  public static void trackEvent(String name) {
    Calls.record("Persona.trackEvent " + name);
    // A misbehaving SDK: the native side must clear this and go on.
    if (name.equals("Throw")) throw new IllegalStateException("analytics down");
  }
}
