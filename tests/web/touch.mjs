// A finger on the page's board, as the browser checks and traces drag it.

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A finger along the pieces at `places` ([column, row]), a few moves between each, at the screen's pace,
// on a page emulating a screen of `density` device pixels to a CSS pixel.
export async function touchDrag(page, places, density) {
  const points = [];
  for (const [c, r] of places) {
    const p = await page.evaluate(`window.glimmerdrop.piecePoint(${c}, ${r})`);
    if (!p) throw new Error(`no piece at ${c},${r}`);
    points.push({ x: p.x / density, y: p.y / density });
  }
  const touch = (type, p) => page.send("Input.dispatchTouchEvent", { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  await touch("touchStart", points[0]);
  await sleep(50);
  for (let i = 1; i < points.length; ++i) {
    for (let k = 1; k <= 4; ++k) {
      const a = points[i - 1], b = points[i];
      await touch("touchMove", { x: a.x + ((b.x - a.x) * k) / 4, y: a.y + ((b.y - a.y) * k) / 4 });
      await sleep(20);
    }
  }
  await sleep(50);
  await touch("touchEnd");
}
