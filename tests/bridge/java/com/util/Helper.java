package com.util;

import com.plankfall.harness.Calls;

public final class Helper {
  public static void openUri(String uri) {
    Calls.record("Helper.openUri " + uri);
  }

  public static void openPlayStore() {
    Calls.record("Helper.openPlayStore");
  }
}
