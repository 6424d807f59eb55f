#include <gtest/gtest.h>

#include "engine/core/color.hpp"

using engine::Color;

TEST(Color, ParsesHexWithAndWithoutHash) {
  struct Case { const char* text; bool ok; Color want; };
  const Case cases[] = {
      {"#ff0000", true, {1, 0, 0, 1}},
      {"00ff00", true, {0, 1, 0, 1}},
      {"FFDC00", true, {1, 220.0f / 255.0f, 0, 1}},
      {"#12345", false, {}},
      {"#1234567", false, {}},
      {"zz0000", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    auto got = Color::from_hex(c.text);
    EXPECT_EQ(got.has_value(), c.ok) << c.text;
    if (c.ok && got) {
      EXPECT_EQ(*got, c.want) << c.text;
    }
  }
}

TEST(Color, GreysReadHueAndSaturationZero) {
  for (const char* grey : {"#000000", "#ffffff", "#808080", "#3c3c3c"}) {
    Color c = Color::hex(grey);
    EXPECT_EQ(c.h(), 0.0f) << grey;
    EXPECT_EQ(c.s(), 0.0f) << grey;
  }
}

TEST(Color, PureHuesReadFractionsOfTheCircle) {
  struct Case { const char* text; float hue; };
  const Case cases[] = {{"#ff0000", 0.0f},        {"#ffff00", 1.0f / 6},  {"#00ff00", 1.0f / 3},
                        {"#00ffff", 0.5f},        {"#0000ff", 2.0f / 3},  {"#ff00ff", 5.0f / 6}};
  for (const Case& c : cases) {
    Color col = Color::hex(c.text);
    EXPECT_NEAR(col.h(), c.hue, 1e-6) << c.text;
    EXPECT_EQ(col.s(), 1.0f) << c.text;
    EXPECT_EQ(col.v(), 1.0f) << c.text;
  }
}

TEST(Color, WritingValueThenSaturationKeepsHue) {
  Color dark_red = Color::hex("#800000");
  dark_red.set_v(1);
  dark_red.set_s(1);
  EXPECT_EQ(dark_red, Color(1, 0, 0, 1));

  Color grey = Color::hex("#808080");
  grey.set_v(1);
  EXPECT_EQ(grey, Color(1, 1, 1, 1));
  grey.set_s(1);
  EXPECT_EQ(grey, Color(1, 0, 0, 1));  // no hue: becomes pure red

  Color teal = Color::hex("#336666");
  float hue = teal.h();
  teal.set_v(1);
  EXPECT_NEAR(teal.h(), hue, 1e-6);
  EXPECT_NEAR(teal.s(), 0.5f, 1e-6);
}

TEST(Color, EqualityIsExactOnAllFourChannels) {
  EXPECT_EQ(Color(0.5f, 0.25f, 0.75f, 1), Color(0.5f, 0.25f, 0.75f, 1));
  EXPECT_NE(Color(0.5f, 0.25f, 0.75f, 1), Color(0.5f, 0.25f, 0.75f, 0.999f));
  EXPECT_NE(Color(0.5f, 0.25f, 0.75f, 1), Color(0.5f, 0.25f, 0.7500001f, 1));
}

TEST(Color, ColoursDrawnAlikeQuantizeToOneColour) {
  // A sweep of channel values in steps finer than 8 bits: the quantized colour is the one
  // its hex text names, it stays put when quantized again, and two colours are equal after
  // quantizing exactly when they are drawn in the same 8-bit colour.
  Color last;
  for (int i = 0; i <= 4000; ++i) {
    const float v = static_cast<float>(i) / 4000.0f;
    const Color c{v, 1.0f - v, 0.25f + v / 2, 1};
    const Color q = c.quantized();
    EXPECT_EQ(q, *Color::from_hex(c.to_hex())) << c;
    EXPECT_EQ(q.quantized(), q) << c;
    EXPECT_EQ(q.to_hex(), c.to_hex()) << c;
    if (i > 0) {
      EXPECT_EQ(q == last.quantized(), c.to_hex() == last.to_hex()) << c;
    }
    last = c;
  }
  // Out of range channels take the nearest end; alpha is quantized too.
  EXPECT_EQ(Color(-0.2f, 1.3f, 0.5f, 0.3f).quantized(), Color(0, 1, 128.0f / 255.0f, 77.0f / 255.0f));
}
