#pragma once
// The continue offer's buttons: a video continue, a coin continue whose price grows with the stage reached, and
// the next button that goes on to the result screen. A run may be continued ContinueMaxCount times.
#include <string>

#include "engine/core/task.h"
#include "game/core/object_base.h"
#include "game/life/ads.h"
#include "game/sound/sound_manager.h"

namespace game {

// The usable and the greyed-out video button.
class ContinueAdsButton : public eng::Component {
 public:
  ENG_CLONEABLE(ContinueAdsButton)
  eng::Ref<eng::GameObject> mOnButton, mOffButton;
  void SetActive(bool is_active);
};

// Usable and greyed-out coin buttons for the prices 20, 30 and 50; any other price shows none.
class ContinueCoinButton : public eng::Component {
 public:
  ENG_CLONEABLE(ContinueCoinButton)
  eng::Ref<eng::GameObject> m20On, m20Off, m30On, m30Off, m50On, m50Off;
  void SetActive(int need_coin, bool is_active);
};

class ContinueController : public ListenerBase {
 public:
  ENG_CLONEABLE(ContinueController)
  eng::Ref<ContinueAdsButton> m_AdButton;
  eng::Ref<ContinueCoinButton> m_CoinBuntton;
  eng::Ref<eng::GameObject> m_GoButton;  // "Next_button"
  SoundManager::SE m_AdsSE = SoundManager::SE::START_GAME;
  SoundManager::SE m_CoinSE = SoundManager::SE::START_GAME;
  float m_AdsSeDelay = 0, m_CoinSeDelay = 0;
  int m_NeedCointNum = 0;

  void Init();
  void Clear() { m_IsContinue = m_GoNext = false; }
  bool IsContinue() const { return m_IsContinue; }
  bool GoNext() const { return m_GoNext; }
  bool CanAdsContinue();
  bool CanCoinContinue();
  void ClickUpdate(eng::GameObject* clicked) override;
  void HandleShowResult(Ads::Outcome result);

 private:
  bool UnderContinueLimit() const;
  eng::Task CoinSEPlay();
  eng::Task AdsSEPlay();
  bool m_IsContinue = false;
  bool m_GoNext = false;
};

// A tappable button of the offer: the pointer going down on its collider reports the button to the listener,
// once PushWaitTime seconds of real time have passed since the button appeared (the finger of the last swing
// may still be on the screen when the offer opens).
class ContinueMenuButton : public eng::Component {
 public:
  ENG_CLONEABLE(ContinueMenuButton)
  eng::Ref<ListenerBase> mListener;
  float PushWaitTime = 0.3f;
  void onEnable() override;
  void onPointerDown(const eng::PointerEvent&) override;
  bool PushOK() const;

 private:
  double mShownAt = 0;
};

}  // namespace game
