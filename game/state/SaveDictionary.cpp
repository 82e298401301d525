/*
 * Computes the bucket counts .NET's Dictionary would choose, so that HashSize matches what .NET
 * would have saved. SaveDictionary asks GetPrime for the first size and ExpandPrime for each
 * growth, which doubles and hands back to GetPrime.
 */
#include "game/state/SaveDictionary.h"

namespace save_detail {
namespace {

// .NET's table of bucket counts (HashHelpers.primes).
constexpr int32_t primes[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr int64_t maxPrimeArrayLength = 0x7FEFFFFD;
constexpr int64_t hashPrime = 101;

bool IsPrime(int64_t candidate) {
  if ((candidate & 1) == 0) return candidate == 2;
  for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
    if (candidate % divisor == 0) return false;
  return true;
}

}  // namespace

// Gives the first table entry not below `min`: 0 gives 3, and 14 gives 17. Only past the table's
// end are odd numbers tried one by one.
int32_t GetPrime(int64_t min) {
  for (int32_t p : primes)
    if (p >= min) return p;
  for (int64_t i = min | 1; i < INT32_MAX; i += 2)
    if (IsPrime(i) && (i - 1) % hashPrime != 0) return static_cast<int32_t>(i);
  return static_cast<int32_t>(min);
}

int32_t ExpandPrime(int32_t oldSize) {
  // Doubled in 64 bits, since a large int32 would overflow. A full dictionary of 3 buckets asks
  // for 6 and gets 7.
  const int64_t newSize = 2 * static_cast<int64_t>(oldSize);
  if (newSize > maxPrimeArrayLength && maxPrimeArrayLength > oldSize) return static_cast<int32_t>(maxPrimeArrayLength);
  return GetPrime(newSize);
}

}  // namespace save_detail
