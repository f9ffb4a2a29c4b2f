// The game-services SDK (sign-in, scores, the leaderboard screen), the in-app review SDK, local
// notifications and the analytics SDK, each with a scriptable fake. Answers arrive through
// callbacks on the frame thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace px {

class GameServices {
 public:
  // PlatformServices owns each service through a unique_ptr to its interface, so deleting an
  // implementation needs this virtual destructor.
  virtual ~GameServices() = default;
  virtual void Activate() = 0;
  virtual bool IsSignedIn() const = 0;
  // `done(true)` once signed in, `done(false)` when it failed.
  virtual void SignIn(std::function<void(bool ok)> done) = 0;
  virtual void ReportScore(const std::string& boardId, int64_t score) = 0;
  virtual void ShowLeaderboards() = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // Asks for a review flow; `done(true)` with the flow ready, `done(false)` when refused.
  virtual void RequestReviewFlow(std::function<void(bool ok)> done) = 0;
  // Runs the flow; `done(true)` when it ended without error.
  virtual void LaunchReviewFlow(std::function<void(bool ok)> done) = 0;
};

struct NotificationChannel {
  std::string id, name, description;
  int importance = 4;
};

struct ScheduledNotification {
  std::string channelId;
  std::string title, text;
  // One second is 10,000,000 ticks, so a 32-bit count would overflow after about 214 seconds. The
  // default 0 is the very start of year 1, not "now".
  int64_t fireTimeTicks = 0;  // local time, 100 ns ticks since 0001-01-01
  std::string smallIcon, largeIcon;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void Schedule(const ScheduledNotification& n) = 0;
  virtual void CancelAll() = 0;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Start(const std::string& appKey, const std::string& channel) = 0;
  virtual void LevelStart(const std::string& level) = 0;
  virtual void LevelDone(const std::string& level) = 0;
  virtual void LevelFailed(const std::string& level) = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void OnQuit() = 0;
};

class FakeGameServices : public GameServices {
 public:
  bool signInSucceeds = true;
  bool signedIn = false;
  int signIns = 0, leaderboardShows = 0, activations = 0;
  std::vector<std::pair<std::string, int64_t>> reported;
  void Activate() override { ++activations; }
  bool IsSignedIn() const override { return signedIn; }
  // The state is set before `done` runs, so a callback that asks IsSignedIn sees the outcome. With
  // signInSucceeds false, a failed attempt also clears an earlier sign-in.
  void SignIn(std::function<void(bool)> done) override {
    ++signIns;
    signedIn = signInSucceeds;
    if (done) done(signInSucceeds);
  }
  // Kept in call order with repeats and without checking signedIn, so a test sees each report as
  // it was made.
  void ReportScore(const std::string& board, int64_t score) override { reported.emplace_back(board, score); }
  void ShowLeaderboards() override { ++leaderboardShows; }
};

// Both steps answer before they return, and their results are set separately: requestSucceeds true
// with flowSucceeds false plays a flow that was granted but then ended in error. A launch is
// counted even when no request came before it.
class FakeReviewService : public ReviewService {
 public:
  bool requestSucceeds = true, flowSucceeds = true;
  int requests = 0, launches = 0;
  void RequestReviewFlow(std::function<void(bool)> done) override {
    ++requests;
    if (done) done(requestSucceeds);
  }
  void LaunchReviewFlow(std::function<void(bool)> done) override {
    ++launches;
    if (done) done(flowSucceeds);
  }
};

class FakeNotifications : public Notifications {
 public:
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  int cancels = 0;
  void RegisterChannel(const NotificationChannel& c) override { channels.push_back(c); }
  // Nothing is ever fired or sorted by time; entries stay in call order until CancelAll. A
  // channelId that was never registered is accepted too.
  void Schedule(const ScheduledNotification& n) override { scheduled.push_back(n); }
  // Drops the pending entries but keeps the channels. Two Schedule calls, CancelAll and one more
  // Schedule leave one entry in `scheduled` and `cancels` at 1.
  void CancelAll() override {
    ++cancels;
    scheduled.clear();
  }
};

// All calls share one list, so a test can check order across kinds: Start, LevelStart("7"),
// LevelFailed("7"), OnQuit gives "begin", "start:7", "failed:7", "quit".
class FakeAnalytics : public Analytics {
 public:
  std::string appKey, channel;
  std::vector<std::string> events;  // "start:12", "done:2", "pause", ...
  // A second Start overwrites the key and channel but adds another "begin", so repeated starts
  // stay visible in the list.
  void Start(const std::string& key, const std::string& ch) override {
    appKey = key;
    channel = ch;
    events.push_back("begin");
  }
  void LevelStart(const std::string& l) override { events.push_back("start:" + l); }
  void LevelDone(const std::string& l) override { events.push_back("done:" + l); }
  void LevelFailed(const std::string& l) override { events.push_back("failed:" + l); }
  void OnPause() override { events.push_back("pause"); }
  void OnResume() override { events.push_back("resume"); }
  void OnQuit() override { events.push_back("quit"); }
};

}  // namespace px
