package com.apsalar.Analytic;

/** The second analytics sink: also a no-op in this build. */
public final class Persona {
  private Persona() {}

  public static void trackEvent(String name) {}
}
