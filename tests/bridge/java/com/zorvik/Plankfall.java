package com.zorvik;

import com.plankfall.harness.Calls;

public final class Plankfall {
  public static void onExit() {
    Calls.record("Plankfall.onExit");
  }
}
