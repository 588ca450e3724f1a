#pragma once
// The lives as the subsystems below them see them: the save data stores the count with an interrupted run, the
// score milestones pay lives. Life sits above both (it spends coins and resets the stars of a life), so the count
// itself (Life::Count, one value per process, kept across scene loads) is kept here where all of them reach it,
// and every Life installs, when it is made, the two operations that also refresh its icon and marker.
namespace game {

class PlayLives {
 public:
  static constexpr int kBase = 5;                 // Life::MAXCOUNT: lives allowed without any life-limit step
  static constexpr int kUpSteps = 5;              // Life::MAX_UP_COUNT: most life-limit steps
  static constexpr int kMost = kBase + kUpSteps;  // the largest life limit

  static int Count() { return sCount; }
  static void Count(int v) { sCount = v; }
  // Life::Set and Life::Add on the scene's Life; nothing when there is none.
  static void Set(int num) {
    if (sSet) sSet(num);
  }
  static void Add(int num) {
    if (sAdd) sAdd(num);
  }
  static void Install(void (*set)(int), void (*add)(int)) {
    sSet = set;
    sAdd = add;
  }

 private:
  static inline int sCount = 0;
  static inline void (*sSet)(int) = nullptr;
  static inline void (*sAdd)(int) = nullptr;
};

}  // namespace game
