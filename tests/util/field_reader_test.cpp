/*
 * Feeds FieldReader small texts and reads them field by field, checking that numbers, texts and
 * empty fields come out as the right Cell and that atEnd turns true only after the last one.
 */
#include "util/field_reader.h"

#include <gtest/gtest.h>

#include "util/runtime_error.h"

namespace tintora {

TEST(FieldReader, ReadsNumbersTextsAndEmptyFields) {
  // What follows the closing quote is dropped, the comma before a line break leaves an empty cell,
  // and CRLF, LF or a lone CR each end one field.
  FieldReader r("1.5,3\r\n  2 , 7\r\n\"a,b\" x,\r\n-.25,1E+15\n5\r6");
  const Cell expected[] = {Cell(1.5), Cell(3.0),   Cell(2.0),  Cell(7.0), Cell("a,b"),
                           Cell(),    Cell(-0.25), Cell(1e15), Cell(5.0), Cell(6.0)};
  for (const auto& e : expected) {
    ASSERT_FALSE(r.atEnd());
    EXPECT_EQ(r.readField(), e);
  }
  EXPECT_TRUE(r.atEnd());
  try {
    r.readField();
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 62);
  }
}

TEST(FieldReader, NumbersUseThePointWhateverTheSettings) {
  // The comma separates and is no decimal mark, so 1,5 gives 1 and 5.
  FieldReader r("1,5\r\n12abc,  ");
  EXPECT_EQ(r.readField(), Cell(1.0));
  EXPECT_EQ(r.readField(), Cell(5.0));
  EXPECT_EQ(r.readField(), Cell("12abc"));
  EXPECT_EQ(r.readField(), Cell());
  EXPECT_TRUE(r.atEnd());
}

// A field that starts as a short decimal and goes on is read as a whole: text, or a longer number.
TEST(FieldReader, AFieldIsReadWholeWhereItsStartLooksLikeAShortDecimal) {
  FieldReader r("1.2.3,-,1234567890123456,0.1e1,7 8\n.5");
  const Cell expected[] = {Cell("1.2.3"), Cell("-"), Cell(1234567890123456.0), Cell(1.0), Cell("7 8"), Cell(0.5)};
  for (const auto& e : expected) EXPECT_EQ(r.readField(), e);
  EXPECT_TRUE(r.atEnd());
}

}  // namespace tintora
