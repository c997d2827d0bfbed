package com.apsalar.Analytic;

import com.plankfall.harness.Calls;

public final class AnalyticBridge {
  public static void ApsalarEvent(String name) {
    Calls.record("AnalyticBridge.ApsalarEvent " + name);
  }
}
