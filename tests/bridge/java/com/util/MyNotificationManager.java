package com.util;

import com.plankfall.harness.Calls;

public final class MyNotificationManager {
  public static void setCurrentLevel(int level) {
    Calls.record("MyNotificationManager.setCurrentLevel " + level);
  }
}
