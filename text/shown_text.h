#pragma once
// Marks a text of the core that a person reads (a reason, the values a
// setting takes) for lupdate, which collects it into translations/. The text
// itself is unchanged: the core compares and stores its own words; the
// command line shows them in the user's language where it prints them.

#define SHOWN_TEXT(text) text
