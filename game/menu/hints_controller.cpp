/*
 * Moves a strip of pages by drag or arrow tap and settles it on a whole page. Both routes set the
 * target page, the direction and the remaining distance, then start HintsScroll, which moves the
 * strip in steps and finally redraws arrows and dots. mIsMove stays set from the press to the end
 * of the scroll, so a new press or tap is ignored meanwhile.
 */
#include "game/menu/hints_controller.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"

namespace game {

namespace {

void showArrow(eng::GameObject* arrow, bool on) {
  if (!arrow) return;
  if (auto* r = arrow->getComponent<eng::SpriteRenderer>()) r->setEnabled(on);
  if (auto* c = arrow->getComponent<eng::BoxCollider>()) c->setEnabled(on);
}

std::string twoDigits(int i) {
  std::string s = std::to_string(i);
  if (i >= 0 && i < 10) s.insert(s.begin(), '0');
  return s;
}

}  // namespace

void HintsController::Init() {
  eng::GameObject& o = gameObject();
  mHintsObject.clear();
  mHintsOnObject.clear();
  for (int i = 1; i <= kPageCount; ++i) {
    eng::GameObject* page = o.find("Hints_" + twoDigits(i));
    if (page) {
      page->setLocalPosition({kPageSpacing * float(i - 1), -1, 0});
      page->setActive(true);
    }
    // A page that was not found still gets an empty entry, so index i - 1 keeps matching page i.
    mHintsObject.emplace_back(page);
  }
  for (int i = 1; i <= kPageCount; ++i) {
    eng::GameObject* dot = o.find("Stud_Button/OnButton/StudOn" + twoDigits(i));
    if (dot) dot->setActive(false);
    mHintsOnObject.emplace_back(dot);
  }
  mNowPage = 1;
  mMoveSpeed = 2;
  mIsMove = false;
  mLeftButton = o.find("Left");
  mRightButton = o.find("Right");
  ButtonSetting();
  OnButtonSetting();
}

void HintsController::ButtonSetting() {
  showArrow(mLeftButton.get(), mNowPage != 1);
  showArrow(mRightButton.get(), mNowPage != kPageCount);
}

void HintsController::OnButtonSetting() {
  for (auto& d : mHintsOnObject)
    if (eng::GameObject* o = d.get()) o->setActive(false);
  const int i = mNowPage - 1;
  if (i >= 0 && i < int(mHintsOnObject.size()))
    if (eng::GameObject* o = mHintsOnObject[size_t(i)].get()) o->setActive(true);
}

void HintsController::MovePage(ButtonType type, float speed) {
  const float dx = type == ButtonType::LEFT ? speed : -speed;
  for (auto& p : mHintsObject)
    if (eng::GameObject* o = p.get()) {
      const eng::Vec3 l = o->localPosition();
      o->setLocalPosition({l.x + dx, l.y, l.z});
    }
}

void HintsController::MouseDown(ButtonType type) {
  if (mIsMove) return;
  // There is no range check here: ButtonSetting keeps the page within 1 to 8 by turning off the
  // pick box of the arrow at either end.
  mNowPage += type == ButtonType::LEFT ? -1 : 1;
  mMoveVector = type;
  mMoveDistance = kPageSpacing;
  startTask(HintsScroll(), "HintsScroll");
  mIsMove = true;
}

void HintsController::onPointerDown(const eng::PointerEvent& e) {
  if (mIsMove) return;
  mStartPos = mNowPos = e.world;
  mIsMove = true;
}

void HintsController::onPointerDrag(const eng::PointerEvent& e) {
  eng::log::info("posx = " + std::to_string(e.world.x) + " posy = " + std::to_string(e.world.y));
  if (!mIsMove) return;
  const eng::Vec3 p = e.world;
  // Once the drag has covered 13.5 units the strip stops following the pointer.
  if (std::fabs(mNowPos.x - mStartPos.x) < 13.5f) {
    MovePage(p.x - mNowPos.x > 0 ? ButtonType::LEFT : ButtonType::RIGHT, std::fabs(p.x - mNowPos.x));
    mNowPos = p;
  }
}

void HintsController::onPointerUp(const eng::PointerEvent&) {
  if (!mIsMove) return;
  const int i = mNowPage - 1;
  const eng::GameObject* page = i >= 0 && i < int(mHintsObject.size()) ? mHintsObject[size_t(i)].get() : nullptr;
  // How far the current page sits from its resting place (the strip rests with it at local x 0).
  const float x = page ? page->localPosition().x : 0.f;
  const bool canGo = (x < 0 && mNowPage != kPageCount) || (x >= 0 && mNowPage != 1);
  // A drag of more than 2 units turns the page, a shorter one springs back. Page 3 released at x =
  // -5 goes on to page 4 with 14 - 5 = 9 units left; released at x = -1.5 it returns by 1.5.
  if (std::fabs(x) > 2 && canGo) {
    mMoveVector = x < 0 ? ButtonType::RIGHT : ButtonType::LEFT;
    mMoveDistance = kPageSpacing - std::fabs(x);
    mNowPage += x < 0 ? 1 : -1;
  } else {
    mMoveDistance = std::fabs(x);
    mMoveVector = x < 0 ? ButtonType::LEFT : ButtonType::RIGHT;
  }
  startTask(HintsScroll(), "HintsScroll");
}

eng::Task HintsController::HintsScroll() {
  for (;;) {
    if (mMoveDistance > 0) {
      // The last step is cut to what remains, so the page stops exactly in place: 9 units at speed
      // 2 make four steps of 2 and one of 1.
      const float step = mMoveDistance < mMoveSpeed ? mMoveDistance : mMoveSpeed;
      mMoveDistance -= step;
      MovePage(mMoveVector, step);
      co_await eng::WaitSeconds{0.01};
      continue;
    }
    ButtonSetting();
    OnButtonSetting();
    mIsMove = false;
    co_await eng::NextFrame{};
    co_return;
  }
}

}  // namespace game
