#pragma once
// Leaderboard: the platform's score board. Register the implementation with engine.setService<Leaderboard>(&lb).
#include <cstdint>
#include <functional>
#include <string_view>

namespace eng {

class Leaderboard {
 public:
  using Callback = std::function<void(bool reported)>;
  virtual ~Leaderboard() = default;
  virtual bool signedIn() const = 0;
  // Shows the platform's leaderboard screen.
  virtual void show() = 0;
  // `done` (may be empty) is called exactly once with whether the score reached the board.
  virtual void report(std::int64_t score, std::string_view boardId, Callback done) = 0;
};

// The stand-in is never signed in: show() only logs, report() answers false at once.
class LocalLeaderboard final : public Leaderboard {
 public:
  bool signedIn() const override { return false; }
  void show() override;
  void report(std::int64_t score, std::string_view boardId, Callback done) override;
  int reportCount() const { return reports_; }

 private:
  int reports_ = 0;
};

}  // namespace eng
