// malloc and free over a fixed arena.
#include "platform/dos/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

alignas(8) unsigned char g_arena[4096 + 3];

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { HeapInit(g_arena, 4096); }
};

bool Inside(void* block, size_t size) {
  unsigned char* p = static_cast<unsigned char*>(block);
  return p >= g_arena && p + size <= g_arena + 4096;
}

TEST_F(HeapTest, BlocksAreAlignedDisjointAndInsideTheArena) {
  void* a = HeapAllocate(1);
  void* b = HeapAllocate(1028);
  void* c = HeapAllocate(7);
  ASSERT_TRUE(a && b && c);
  for (void* p : {a, b, c}) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4, 0u);
  EXPECT_TRUE(Inside(a, 1) && Inside(b, 1028) && Inside(c, 7));
  memset(b, 0xAB, 1028);
  memset(a, 0x11, 1);
  memset(c, 0x22, 7);
  for (int i = 0; i < 1028; ++i) ASSERT_EQ(static_cast<unsigned char*>(b)[i], 0xAB);
}

TEST_F(HeapTest, RefusesWhatDoesNotFit) {
  EXPECT_EQ(HeapAllocate(0), nullptr);
  EXPECT_EQ(HeapAllocate(4096), nullptr);
  EXPECT_EQ(HeapAllocate(static_cast<size_t>(-1)), nullptr);
  EXPECT_EQ(HeapAllocate(static_cast<size_t>(-5)), nullptr);
  void* all = HeapAllocate(4096 - 8);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(HeapAllocate(1), nullptr);
  HeapRelease(all);
  EXPECT_NE(HeapAllocate(1), nullptr);
}

TEST_F(HeapTest, FreedNeighboursJoinForALargerBlock) {
  void* a = HeapAllocate(1500);
  void* b = HeapAllocate(1500);
  void* c = HeapAllocate(900);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(HeapAllocate(2500), nullptr);
  HeapRelease(b);
  HeapRelease(a);
  void* joined = HeapAllocate(2500);
  EXPECT_EQ(joined, a);
  EXPECT_FALSE(static_cast<unsigned char*>(joined) + 2500 > static_cast<unsigned char*>(c));
}

TEST_F(HeapTest, StrayAndRepeatedFreesChangeNothing) {
  void* a = HeapAllocate(100);
  void* b = HeapAllocate(100);
  HeapRelease(a);
  HeapRelease(a);
  HeapRelease(static_cast<unsigned char*>(b) + 4);
  HeapRelease(g_arena + 4095);
  HeapRelease(nullptr);
  int outside = 0;
  HeapRelease(&outside);
  // b is still in use: a block as large as the whole rest cannot take it.
  void* again = HeapAllocate(100);
  EXPECT_EQ(again, a);
  EXPECT_EQ(HeapAllocate(4096 - 8 - 108), nullptr);
  HeapRelease(b);
  HeapRelease(again);
  EXPECT_NE(HeapAllocate(4096 - 8), nullptr);
}

TEST(HeapArenaTest, UnalignedOrTinyArenas) {
  HeapInit(g_arena + 1, 4096);
  void* p = HeapAllocate(16);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4, 0u);
  EXPECT_TRUE(static_cast<unsigned char*>(p) + 16 <= g_arena + 4097);
  HeapInit(g_arena, 8);
  EXPECT_EQ(HeapAllocate(1), nullptr);
  HeapInit(nullptr, 100);
  EXPECT_EQ(HeapAllocate(1), nullptr);
}

// A second arena, as memory beyond the program's segment: what the first
// cannot hold comes from it, frees in either arena are taken back, and a
// new HeapInit forgets it.
TEST(HeapArenaTest, SecondArenaServesWhatTheFirstCannotHold) {
  alignas(8) static unsigned char big[70000];
  HeapInit(g_arena, 4096);
  HeapAddArena(big, sizeof big);
  void* small = HeapAllocate(1028);
  void* large = HeapAllocate(65540);
  ASSERT_TRUE(small && large);
  EXPECT_TRUE(Inside(small, 1028));
  unsigned char* at = static_cast<unsigned char*>(large);
  EXPECT_TRUE(at >= big && at + 65540 <= big + sizeof big);
  EXPECT_EQ(HeapAllocate(65540), nullptr);
  HeapRelease(big + 5);  // inside the arena, but no block of it
  EXPECT_EQ(HeapAllocate(65540), nullptr);
  HeapRelease(large);
  EXPECT_EQ(HeapAllocate(65540), large);
  HeapRelease(small);
  EXPECT_EQ(HeapAllocate(4096 - 8), small);
  HeapInit(g_arena, 4096);
  EXPECT_EQ(HeapAllocate(65540), nullptr);
}

}  // namespace
