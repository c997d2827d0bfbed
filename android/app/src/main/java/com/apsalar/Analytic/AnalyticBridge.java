package com.apsalar.Analytic;

/** Analytics: this build sends events nowhere. */
public final class AnalyticBridge {
  private AnalyticBridge() {}

  public static void ApsalarEvent(String name) {}
}
