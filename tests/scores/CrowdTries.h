#pragma once
// The crowds of scripts/load-scores: a few addresses trying to hold every connection of the
// service, each try while a reader from an address of its own reads the table five times a
// second (tests/scores/CrowdTries.cpp).
namespace scores_testing {

// Runs the four tries for `seconds` of reading each and prints their figures; whether every try
// kept the reader answered (99% at least, p99 within 50 ms).
bool CrowdTries(int port, int seconds);

} // namespace scores_testing
