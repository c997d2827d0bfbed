#pragma once

// The partner's discovery item on the main menu ("com/zorvik/tarnly/DiscoveryItem").
class TarnlyHelper {
 public:
  static TarnlyHelper* getInstance();
  void showDiscoveryItem();
  void setDiscoveryItemPos();
  void hideDiscoveryItem();

 private:
  TarnlyHelper() = default;
};
