#pragma once

// What the ad bridge tells a screen. This edition shows no ads: every request is answered at once
// as "no ad" (OnFullVideoView(true), then OnAdDismiss(false)), and OnAdDismiss(true) follows
// 0.35 s later while the ad layer is on stage. A listener must tolerate that second call.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnAdDismiss(bool closed) = 0;
  virtual void OnFullVideoView(bool viewed) = 0;
  virtual void OnFullVideoViewDismiss(bool viewed) = 0;
};
