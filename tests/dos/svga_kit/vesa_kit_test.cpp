// The DOS graphics kit on emulated adapters, VESA BIOS and chipsets: the
// same screens and colour registers as the software kit for every drawing
// scenario on every adapter and window layout, bank switches by the window
// rather than by the pixel, detection, the probes' care for other
// adapters' registers, and the mode checks.
#include "platform/dos/vesa/screen_banks.h"
#include "platform/graphics_kit.h"
#include "tests/dos/svga_kit/emulated_adapter.h"
#include "tests/dos/svga_kit/kit_scenarios.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const size_t kFrameBytes = 640 * 480;
const size_t kScenarioBytes = kFrameBytes + 3 * 256;

// The software kit's screens, made once by the soft_kit_frames tool.
const std::vector<uint8_t>& SoftFrames() {
  static std::vector<uint8_t> frames = [] {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("vesa_kit_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "soft.frames").string();
    std::string command =
        "\"" + std::string(SOFT_KIT_FRAMES) + "\" \"" + file + "\"";
    std::vector<uint8_t> bytes;
    if (std::system(command.c_str()) == 0) {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove_all(dir);
    return bytes;
  }();
  return frames;
}

EmulatedAdapterConfig Layout(const char* name, uint16_t granularity_kb,
                             uint16_t window_kb, uint16_t pitch) {
  EmulatedAdapterConfig config;
  config.name = name;
  config.granularity_kb = granularity_kb;
  config.window_kb = window_kb;
  config.pitch = pitch;
  return config;
}

// VESA windows A and B by their attributes (1 exists, 2 readable, 4
// writable) and segments.
EmulatedAdapterConfig TwoWindows(const char* name, uint8_t window_a,
                                 uint8_t window_b, uint16_t segment_b,
                                 uint16_t granularity_kb, uint16_t window_kb) {
  EmulatedAdapterConfig config = Layout(name, granularity_kb, window_kb, 640);
  config.window_a = window_a;
  config.window_b = window_b;
  config.segment_b = segment_b;
  return config;
}

EmulatedAdapterConfig Chip(const char* name, EmulatedChip chip,
                           uint16_t memory_64k) {
  EmulatedAdapterConfig config;
  config.name = name;
  config.chip = chip;
  config.memory_64k = memory_64k;
  return config;
}

struct AdapterLayout {
  EmulatedAdapterConfig config;
  int kind;
};

const AdapterLayout kLayouts[] = {
    {Layout("64 KB windows", 64, 64, 640), kAdapterVesa},
    {Layout("4 KB steps in a 64 KB window", 4, 64, 640), kAdapterVesa},
    {Layout("16 KB steps in a 32 KB window", 16, 32, 640), kAdapterVesa},
    {Layout("24 KB steps in a 48 KB window", 24, 48, 640), kAdapterVesa},
    {Layout("rows of 1024 bytes", 64, 64, 1024), kAdapterVesa},
    {TwoWindows("reads through B, writes through A", 0x05, 0x03, 0xA000, 64, 64),
     kAdapterVesaTwoWindows},
    {TwoWindows("reads through A at A000h, writes through B at B000h", 0x03,
                0x05, 0xB000, 16, 32),
     kAdapterVesaTwoWindows},
    {TwoWindows("window A absent, B for both", 0x00, 0x07, 0xA000, 8, 64),
     kAdapterVesa},
    {Chip("ET3000, 512 KB", EmulatedChip::kEt3000, 8), kAdapterEt3000},
    {Chip("ET4000, 1 MB", EmulatedChip::kEt4000, 16), kAdapterEt4000},
    {Chip("Paradise, 512 KB", EmulatedChip::kParadise, 8), kAdapterParadise},
};

// The first pixel or register where the adapter differs from the frame.
std::string FirstDifference(const uint8_t* expected) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (EmulatedPixel(x, y) != expected[y * 640 + x])
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
               ") is " + std::to_string(EmulatedPixel(x, y)) + ", expected " +
               std::to_string(expected[y * 640 + x]);
  const uint8_t* registers = expected + kFrameBytes;
  for (int i = 0; i < 3 * 256; ++i)
    if (EmulatedAdapterState().dac[i / 3][i % 3] != registers[i])
      return "colour register " + std::to_string(i / 3) + " differs";
  return "";
}

TEST(DosKit, DrawsEveryScenarioAsTheSoftwareKitOnEveryAdapter) {
  const std::vector<uint8_t>& frames = SoftFrames();
  ASSERT_EQ(frames.size(), kScenarioBytes * kKitScenarioCount);
  for (const AdapterLayout& layout : kLayouts) {
    for (int i = 0; i < kKitScenarioCount; ++i) {
      SCOPED_TRACE(std::string(layout.config.name) + ", " + kKitScenarios[i].name);
      EmulatedAdapterReset(layout.config);
      ASSERT_EQ(DetectAdapter(), layout.kind);
      ASSERT_EQ(RunKitScenario(i), 1);
      EXPECT_EQ(FirstDifference(&frames[kScenarioBytes * i]), "");
      EXPECT_TRUE(EmulatedAdapterState().faults.empty())
          << EmulatedAdapterState().faults.front();
    }
  }
}

class DosKitBanks : public ::testing::Test {
 protected:
  void SetUp() override {
    EmulatedAdapterReset(Layout("64 KB windows", 64, 64, 640));
    ASSERT_EQ(DetectAdapter(), 1);
    ASSERT_EQ(SetMode640x480(), 1);
    FillDisplay(0);
    switches_ = EmulatedAdapterState().bank_switches;
  }
  int SwitchesSinceLast() {
    int now = EmulatedAdapterState().bank_switches;
    int since = now - switches_;
    switches_ = now;
    return since;
  }
  int switches_ = 0;
};

TEST_F(DosKitBanks, MoveTheWindowOncePerBankNotPerPixel) {
  FillDisplay(7);  // 307200 bytes: five windows
  EXPECT_LE(SwitchesSinceLast(), 5);
  DrawPoint(1, 1, 0, 101);
  SwitchesSinceLast();
  for (int x = 0; x < 640; ++x) DrawPoint(2, 9, (int16_t)x, 102);
  EXPECT_EQ(SwitchesSinceLast(), 1);  // into bank 1 at x = 256
  uint8_t block[4 + 32 * 32] = {31, 0, 31, 0};
  PutBlock(1, 304, 304, block);       // rows 304..335 meet bank 3 at row 307
  EXPECT_LE(SwitchesSinceLast(), 2);
  DrawText(2, 0, 255, "Add this icon to the library? (Y/N)", 190, 350);
  EXPECT_LE(SwitchesSinceLast(), 1);
  EXPECT_TRUE(EmulatedAdapterState().faults.empty());
}

TEST_F(DosKitBanks, TextInModeSetGoesToWindowMemoryInWholeWindowPieces) {
  struct Case {
    const char* name;
    int16_t mode, x, y;
    int glyph_draws;
  };
  const Case cases[] = {
      {"inside one window", 1, 190, 350, 1},
      // Rows 98..111 meet the bank border in row 102 at x 256: the rows above
      // and below it in one piece each, the row across it as a span.
      {"across a bank border", 1, 200, 98, 2},
      {"cut at the top", 1, 10, -5, 1},
      {"cut on the left", 1, -13, 60, 0},
      {"cut on the right", 1, 630 - 8 * 10, 80, 0},
      {"a combining mode", 2, 190, 350, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = EmulatedAdapterState().glyph_draws;
    DrawText(c.mode, 0, 255, "Add this icon", c.x, c.y);
    EXPECT_EQ(EmulatedAdapterState().glyph_draws - before, c.glyph_draws);
  }
  EXPECT_TRUE(EmulatedAdapterState().faults.empty());
}

struct DetectionCase {
  const char* name;
  void (*change)(EmulatedAdapterConfig*);
  int kind;
  int memory_kb;
  int mode_set;
};

const DetectionCase kDetectionCases[] = {
    {"a VESA BIOS with 1 MB", [](EmulatedAdapterConfig*) {}, kAdapterVesa, 1024, 1},
    {"512 KB", [](EmulatedAdapterConfig* c) { c->memory_64k = 8; }, kAdapterVesa, 512, 1},
    {"256 KB", [](EmulatedAdapterConfig* c) { c->memory_64k = 4; }, kAdapterVesa, 256, 0},
    {"no VESA BIOS", [](EmulatedAdapterConfig* c) { c->answers = false; }, 0, 0, 0},
    {"a wrong signature", [](EmulatedAdapterConfig* c) { c->signature = "VEZA"; }, 0, 0, 0},
    {"no mode 101h", [](EmulatedAdapterConfig* c) { c->mode_101h = false; }, 0, 0, 0},
    {"mode 101h not in hardware",
     [](EmulatedAdapterConfig* c) { c->mode_attributes = 0x9A; }, 0, 0, 0},
    {"no window writable", [](EmulatedAdapterConfig* c) { c->window_a = 0x03; }, 0, 0, 0},
    {"no window readable", [](EmulatedAdapterConfig* c) { c->window_a = 0x05; }, 0, 0, 0},
    {"window B readable but absent",
     [](EmulatedAdapterConfig* c) { c->window_a = 0x05; c->window_b = 0x02; }, 0, 0, 0},
    {"the read window at segment 0",
     [](EmulatedAdapterConfig* c) { c->window_a = 0x05; c->window_b = 0x03; c->segment_b = 0; },
     0, 0, 0},
    {"granularity 0", [](EmulatedAdapterConfig* c) { c->granularity_kb = 0; }, 0, 0, 0},
    {"steps wider than the window",
     [](EmulatedAdapterConfig* c) { c->granularity_kb = 64; c->window_kb = 32; }, 0, 0, 0},
    {"rows of 1200 bytes in 512 KB",
     [](EmulatedAdapterConfig* c) { c->memory_64k = 8; c->pitch = 1200; }, kAdapterVesa, 512, 0},
    {"ET3000", [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kEt3000; },
     kAdapterEt3000, 512, 1},
    {"ET4000, 1 MB", [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kEt4000; },
     kAdapterEt4000, 1024, 1},
    {"ET4000, 512 KB",
     [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kEt4000; c->et4000_configuration = 0x0A; },
     kAdapterEt4000, 512, 1},
    {"ET4000, 256 KB in four banks",
     [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kEt4000; c->et4000_configuration = 0x03; },
     kAdapterEt4000, 256, 0},
    {"ET4000 whose BIOS lacks mode 2Eh",
     [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kEt4000; c->chip_mode_takes = false; },
     kAdapterEt4000, 1024, 0},
    {"Paradise, 512 KB", [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kParadise; },
     kAdapterParadise, 512, 1},
    {"Paradise, 1 MB",
     [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kParadise; c->paradise_memory = 0xC0; },
     kAdapterParadise, 1024, 1},
    {"Paradise, 256 KB",
     [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kParadise; c->paradise_memory = 0x40; },
     kAdapterParadise, 256, 0},
    {"Paradise whose BIOS lacks mode 5Fh",
     [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kParadise; c->chip_mode_takes = false; },
     kAdapterParadise, 512, 0},
    {"a plain VGA", [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kPlainVga; }, 0, 0, 0},
    {"a VGA whose graphics index 09h takes writes unlocked",
     [](EmulatedAdapterConfig* c) { c->chip = EmulatedChip::kPlainVga; c->plain_graphics_09 = true; },
     0, 0, 0},
};

TEST(DosKitAdapter, DetectsOnlyAnAdapterItCanDrawOn) {
  for (const DetectionCase& test : kDetectionCases) {
    SCOPED_TRACE(test.name);
    EmulatedAdapterConfig config;
    test.change(&config);
    EmulatedAdapterReset(config);
    int text_mode = EmulatedAdapterState().mode;
    EXPECT_EQ(DetectAdapter(), test.kind);
    EXPECT_EQ(VideoMemoryKB(), test.memory_kb);
    EXPECT_EQ(SetMode640x480(), test.mode_set);
    if (!test.mode_set) {
      EXPECT_EQ(EmulatedAdapterState().mode, text_mode);
    }
    EXPECT_TRUE(EmulatedAdapterState().faults.empty())
        << EmulatedAdapterState().faults.front();
  }
}

// Every probe runs on every adapter that no earlier probe took: each must
// leave the registers it tried as it found them, and the Tseng key closed.
TEST(DosKitAdapter, ProbesLeaveEveryAdaptersRegistersAsFound) {
  const EmulatedChip chips[] = {EmulatedChip::kVesa, EmulatedChip::kEt3000,
                                EmulatedChip::kEt4000, EmulatedChip::kParadise,
                                EmulatedChip::kPlainVga};
  for (EmulatedChip chip : chips) {
    SCOPED_TRACE((int)chip);
    EmulatedAdapterConfig config;
    config.chip = chip;
    config.answers = false;  // so that the chipset probes run on all of them
    EmulatedAdapterReset(config);
    EmulatedAdapterState().registers.graphics[0x09] = 0x15;
    if (chip == EmulatedChip::kEt4000) EmulatedAdapterState().registers.segment_select = 0x23;
    EmulatedRegisters before = EmulatedAdapterState().registers;
    DetectAdapter();
    EXPECT_TRUE(EmulatedAdapterState().registers == before);
    EXPECT_FALSE(EmulatedAdapterState().tseng_key_open);
    EXPECT_EQ(EmulatedAdapterState().mode, 3);
    EXPECT_TRUE(EmulatedAdapterState().faults.empty())
        << EmulatedAdapterState().faults.front();
  }
}

TEST(DosKitAdapter, DrawsNothingOutsideTheModeAndLeavesInTextMode) {
  const EmulatedChip chips[] = {EmulatedChip::kVesa, EmulatedChip::kEt3000,
                                EmulatedChip::kEt4000, EmulatedChip::kParadise};
  for (EmulatedChip chip : chips) {
    SCOPED_TRACE((int)chip);
    EmulatedAdapterConfig config;
    config.chip = chip;
    EmulatedAdapterReset(config);
    ASSERT_NE(DetectAdapter(), 0);
    FillDisplay(1);
    DrawText(1, 0, 255, "before the mode", 0, 0);
    EXPECT_EQ(EmulatedPixel(0, 0), 0x5A);
    ASSERT_EQ(SetMode640x480(), 1);
    EXPECT_EQ(EmulatedPixel(639, 479), 0);  // cleared by the mode set
    SetTextMode();
    EXPECT_EQ(EmulatedAdapterState().mode, 3);
    DrawBox(1, 4, 0, 0, 10, 10);
    EXPECT_EQ(EmulatedPixel(0, 0), 0);
    EXPECT_TRUE(EmulatedAdapterState().faults.empty())
        << EmulatedAdapterState().faults.front();
  }
}

// The kit leaves out a palette the registers already hold: never after a
// mode set, which loads the BIOS's colours, nor for a palette that differs
// in one byte, nor for a range that was never given.
TEST(DosKitAdapter, LoadsAPaletteAgainWheneverTheRegistersMayDiffer) {
  EmulatedAdapterReset(EmulatedAdapterConfig());
  ASSERT_NE(DetectAdapter(), 0);
  ASSERT_EQ(SetMode640x480(), 1);
  uint8_t rgb[3 * 256];
  for (int i = 0; i < 3 * 256; ++i) rgb[i] = (uint8_t)(i * 7 % 64);
  auto register_is = [](int index, int component, uint8_t value) {
    return EmulatedAdapterState().dac[index][component] == value;
  };
  ASSERT_EQ(SetPalette(rgb, 10, 10), 1);  // one colour before the whole
  EXPECT_TRUE(register_is(10, 0, rgb[30]));
  ASSERT_EQ(SetPalette(rgb, 0, 255), 1);
  EXPECT_TRUE(register_is(9, 0, rgb[27]));
  EXPECT_TRUE(register_is(200, 2, rgb[602]));

  SetTextMode();
  ASSERT_EQ(SetMode640x480(), 1);
  ASSERT_EQ(SetPalette(rgb, 0, 255), 1);
  EXPECT_TRUE(register_is(200, 2, rgb[602]));

  rgb[3 * 255 + 1] ^= 1;
  ASSERT_EQ(SetPalette(rgb, 0, 255), 1);
  EXPECT_TRUE(register_is(255, 1, rgb[3 * 255 + 1]));
  // A range of what the registers hold, then the whole again.
  uint8_t other[3 * 256] = {};
  other[3 * 40 + 2] = 3;
  ASSERT_EQ(SetPalette(other, 40, 40), 1);
  EXPECT_TRUE(register_is(40, 2, 3));
  ASSERT_EQ(SetPalette(rgb, 0, 255), 1);
  EXPECT_TRUE(register_is(40, 2, rgb[122]));
}

}  // namespace
