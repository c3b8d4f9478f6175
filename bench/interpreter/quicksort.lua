-- Recursive quicksort of 100,000 pseudo-random numbers.
local function quick_sort(a, lo, hi)
  local i, j = lo, hi
  local p = a[(lo + hi) // 2]
  while i <= j do
    while a[i] < p do i = i + 1 end
    while a[j] > p do j = j - 1 end
    if i <= j then
      a[i], a[j] = a[j], a[i]
      i = i + 1
      j = j - 1
    end
  end
  if lo < j then quick_sort(a, lo, j) end
  if i < hi then quick_sort(a, i, hi) end
end

local function sort_test(n)
  local a = {}
  local seed = 42
  for i = 0, n - 1 do
    seed = (seed * 1309 + 13849) % 65536
    a[i] = seed
  end
  quick_sort(a, 0, n - 1)
  local check = 0
  for i = 0, n - 1, 1000 do
    check = check + a[i]
  end
  for i = 1, n - 1 do
    if a[i - 1] > a[i] then check = -1 end
  end
  return check
end

print(sort_test(100000))
