// IRewardedCallback: the result of one rewarded ad, delivered to the caller that showed it.
#pragma once

class IRewardedCallback {
 public:
  virtual ~IRewardedCallback() = default;
  // The ad was closed, watched to the end or not.
  virtual void OnAdClosed() = 0;
  // The player earned the reward.
  virtual void OnAdComplete() = 0;
};
