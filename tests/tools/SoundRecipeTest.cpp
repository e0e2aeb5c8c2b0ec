// The page loads its clips by the recipes' lengths and makes the samples later: a recipe's length
// must be the length of what it makes, or the players' time and the sound heard part ways.
#include <gtest/gtest.h>

#include "tools/sfxgen/Effects.h"

namespace bb::test {
namespace {

TEST(SoundRecipe, EveryRecipeSaysTheLengthOfTheEffectItMakes) {
    const std::vector<sfx::Effect> made = sfx::MakeEffects();
    ASSERT_EQ(made.size(), sfx::Recipes().size());
    for (size_t i = 0; i < made.size(); ++i) {
        const sfx::Recipe& r = sfx::Recipes()[i];
        EXPECT_STREQ(made[i].name, r.name);
        EXPECT_EQ(made[i].sound.s.size(), r.samples) << r.name;
        EXPECT_GT(r.samples, 0u) << r.name;
    }
}

} // namespace
} // namespace bb::test
