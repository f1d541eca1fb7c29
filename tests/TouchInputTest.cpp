// Touch screens: taps aim and fire, a second finger reloads, a touch holds Space and Enter.
#include "platform/TouchInput.h"
#include "engine/GKInput.h"

#include <gtest/gtest.h>

namespace {

using engine::MouseButtonCode;
using platform::TouchInput;

TEST(TouchInput, AFingerAimsAndFiresASecondOneReloads) {
    TouchInput touch;
    EXPECT_EQ(touch.fingerDown(1, {300, 200}, 0), MouseButtonCode::Left);
    EXPECT_EQ(touch.pointer(), (TPoint{300, 200}));
    EXPECT_EQ(touch.fingerDown(2, {500, 100}, 30), MouseButtonCode::Right);
    EXPECT_EQ(touch.pointer(), (TPoint{300, 200})) << "the second finger does not aim";
    touch.fingerMoved(2, {510, 100});
    touch.fingerMoved(1, {310, 210});
    EXPECT_EQ(touch.pointer(), (TPoint{310, 210}));
    touch.fingerUp(1);
    touch.fingerUp(2);
    EXPECT_EQ(touch.fingerDown(3, {100, 400}, 500), MouseButtonCode::Left)
        << "all lifted: a new tap";
}

TEST(TouchInput, TheViewScrollsOnlyWhileAFingerRestsAtAnEdge) {
    TouchInput touch;
    touch.fingerDown(1, {5, 240}, 0);
    EXPECT_EQ(touch.pointer(), (TPoint{5, 240}));
    touch.fingerMoved(1, {635, 250});
    EXPECT_EQ(touch.pointer(), (TPoint{635, 250}));
    touch.fingerUp(1);
    EXPECT_EQ(touch.pointer(), (TPoint{620, 250}));
    touch.fingerDown(2, {10, 100}, 100);
    touch.fingerUp(2);
    EXPECT_EQ(touch.pointer(), (TPoint{20, 100}));
}

TEST(TouchInput, ATouchHoldsSpaceAndEnterAtLeastAsLongAsAShortKeyPress) {
    TouchInput touch;
    EXPECT_FALSE(touch.holdsKey(vk::Space, 0));
    touch.fingerDown(1, {320, 240}, 1000);
    touch.fingerUp(1); // a tap as quick as a test's: down and up at once
    struct Case {
        int key;
        uint32_t at;
        bool held;
    };
    const Case cases[] = {
        {vk::Space, 1000, true},   {vk::Return, 1099, true}, {vk::Space, 1100, false},
        {vk::Escape, 1000, false}, {vk::F12, 1000, false},   {vk::Back, 1000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(touch.holdsKey(c.key, c.at), c.held) << c.key << " at " << c.at;
    // A finger resting longer holds them until it is lifted.
    touch.fingerDown(2, {320, 240}, 5000);
    EXPECT_TRUE(touch.holdsKey(vk::Return, 9000));
    touch.fingerUp(2);
    EXPECT_FALSE(touch.holdsKey(vk::Return, 9000));
    // The tick wraps around.
    touch.fingerDown(3, {320, 240}, 0xFFFFFFF0u);
    touch.fingerUp(3);
    EXPECT_TRUE(touch.holdsKey(vk::Space, 0x20));
}

} // namespace
