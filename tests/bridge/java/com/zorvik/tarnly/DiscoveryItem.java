package com.zorvik.tarnly;

import com.plankfall.harness.Calls;

public final class DiscoveryItem {
  public static void startDiscoveryItem() {
    Calls.record("DiscoveryItem.startDiscoveryItem");
  }

  public static void setDiscoveryItemPos() {
    Calls.record("DiscoveryItem.setDiscoveryItemPos");
  }

  public static void stopDiscoveryItem() {
    Calls.record("DiscoveryItem.stopDiscoveryItem");
  }
}
