-- Points of a grid that stay inside the Mandelbrot set, in float arithmetic.
local function mandelbrot(size, max_iter)
  local inside = 0
  for y = 0, size - 1 do
    local ci = 2.0 * y / size - 1.0
    for x = 0, size - 1 do
      local cr = 2.5 * x / size - 2.0
      local zr, zi = 0.0, 0.0
      local n = 0
      while n < max_iter do
        local t = zr * zr - zi * zi + cr
        zi = 2.0 * zr * zi + ci
        zr = t
        if zr * zr + zi * zi > 4.0 then break end
        n = n + 1
      end
      if n == max_iter then inside = inside + 1 end
    end
  end
  return inside
end

print(mandelbrot(300, 50))
