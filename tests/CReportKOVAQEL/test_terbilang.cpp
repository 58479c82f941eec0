// Correction numbers in words, as the printed sheets show them.

#include "CReportKOVAQEL/mdlCetak.h"

#include <gtest/gtest.h>

// Words from 0 to 99 each keep their own blank on both sides, so joined words meet with two
// blanks: 21 is " Dua " + " Puluh " + " Satu ". From 100 up and below 0 the result is empty.
TEST(Terbilang, NumbersInWordsKeepEveryWordsBlanks)
{
    const struct {
        qint16 number;
        const char *words;
    } cases[] = {
        {0, " Nol "},
        {7, " Tujuh "},
        {10, " Sepuluh "},
        {11, " Sebelas "},
        {15, " Lima Belas "},
        {19, " Sembilan Belas "},
        {20, " Dua  Puluh "},
        {21, " Dua  Puluh  Satu "},
        {35, " Tiga  Puluh  Lima "},
        {99, " Sembilan  Puluh  Sembilan "},
        {100, ""},
        {250, ""},
        {-5, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mdlCetak::Terbilang(c.number).toStdString(), c.words) << c.number;
}

TEST(Terbilang, DigitWords)
{
    // Digit 0 stands for the tens word " Puluh ". Digits outside 0 to 9, here 10 and -1, give an
    // empty string.
    EXPECT_EQ(mdlCetak::NamaAngka(0), QStringLiteral(" Puluh "));
    EXPECT_EQ(mdlCetak::NamaAngka(8), QStringLiteral(" Delapan "));
    EXPECT_TRUE(mdlCetak::NamaAngka(10).isEmpty());
    EXPECT_TRUE(mdlCetak::NamaAngka(-1).isEmpty());
}
