// The page's options in its address, for replaying a game: ?seed=N seeds the
// draws (a whole number from 0 to 2^64 - 1, as `--seed` natively), ?ads=none
// makes every advert load fail. A seed that is not one stops the start with
// a line saying so: a replay on other draws than asked for would mislead.

export function addressOptions(search) {
  const params = new URLSearchParams(search);
  let seed = null;
  if (params.has('seed')) {
    const text = params.get('seed');
    if (!/^[0-9]{1,20}$/.test(text) || BigInt(text) >= 2n ** 64n)
      throw new Error(`?seed= takes a whole number from 0 to 18446744073709551615, not "${text.slice(0, 40)}"`);
    seed = BigInt(text);
  }
  return { seed, adsFill: params.get('ads') !== 'none' };
}
