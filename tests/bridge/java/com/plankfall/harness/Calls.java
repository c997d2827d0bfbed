package com.plankfall.harness;

import java.util.ArrayList;
import java.util.List;

/** Every call the native library makes into the harness, in order, as "Class.method args". */
public final class Calls {
  private static final List<String> calls = new ArrayList<>();
  /** Answers of the two social queries. */
  public static boolean sessionActive = false;
  public static boolean networkUp = true;

  private Calls() {}

  public static synchronized void record(String call) {
    calls.add(call);
  }

  /** The calls recorded since the last take, one a line; clears the record. */
  public static synchronized String take() {
    String all = String.join("\n", calls);
    calls.clear();
    return all;
  }

  public static void setAnswers(boolean session, boolean network) {
    sessionActive = session;
    networkUp = network;
  }
}
