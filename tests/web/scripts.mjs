// The driver scripts both builds must play alike: what each does, the command line it is played with.

// Every piece of the board one colour, then one drag over all 49 in a snake: the longest chain there is.
export function longChains(times) {
  let script = "";
  for (let t = 0; t < times; ++t) {
    for (let c = 0; c < 7; ++c) for (let r = 0; r < 7; ++r) script += `set-piece ${c} ${r} 1 0\n`;
    script += "frames 2\ndrag";
    for (let r = 0; r < 7; ++r) for (let k = 0; k < 7; ++k) script += ` ${r % 2 === 0 ? k : 6 - k},${r}`;
    script += "\nseconds 1.5\n";
  }
  return script;
}

const tutorial =
  "click TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialNext\nframes 1\n" +
  "click TutorialPlay\nframes 2\n";
const toTheMenu = "frames 520\n";  // consent, splash, the menu's loading bar
const toTheMap = "tap playGameButton\nframes 130\ntap Theme0\nframes 140\n";

const scoreOf = (dump) => JSON.parse(dump).global?.Score ?? -1;
const starsOf = (dump) => JSON.parse(dump).maps?.[0]?.Stars ?? 0;

export const cases = [
  {
    name: "a chain scores",
    args: ["--seed", "7"],
    script: "level 1\nframes 3\n" + tutorial + "dump\n" + longChains(2) + "seconds 2\ndump\n",
    check: (dumps) => (scoreOf(dumps[1]) > scoreOf(dumps[0]) ? [] :
      [`the score went from ${scoreOf(dumps[0])} to ${scoreOf(dumps[1])}`]),
  },
  {
    name: "a power cascade over the whole board",
    args: ["--seed", "11"],
    // The level's first drag only starts its clock; the second, over three crosses on a board of
    // powers, sets them all off.
    script: "level 1\nframes 3\n" + tutorial + longChains(1) + Array.from({ length: 49 }, (_, i) =>
      `set-piece ${i % 7} ${Math.floor(i / 7)} ${1 + (i % 3)} ${1 + (i % 3)}\n`).join("") +
      "set-piece 0 3 4 3\nset-piece 1 3 4 3\nset-piece 2 3 4 3\nframes 2\ndump\ndrag 0,3 1,3 2,3\nframes 5\ndump\n" +
      "seconds 3\ndump\n",
    check: (dumps) => (scoreOf(dumps[2]) > scoreOf(dumps[0]) ? [] :
      [`the cascade scored nothing (${scoreOf(dumps[0])} before, ${scoreOf(dumps[2])} after)`]),
  },
  {
    name: "the menu to a level and back",
    args: ["--seed", "4"],
    script: toTheMenu + "dump\n" + toTheMap + "dump\ntap 1\nframes 30\ntap loadLevel\nframes 3\n" + tutorial +
      "frames 30\ndump\nkey back\nseconds 0.5\nclick PauseMenu\nframes 400\ndump\n",
    check: (dumps) => {
      const scenes = dumps.map((d) => JSON.parse(d).scene).join(" ");
      return scenes === "welcome welcome Play welcome" ? [] : [`the scenes were ${scenes}`];
    },
  },
  {
    name: "a win recorded, and read back by a second run",
    args: ["--seed", "3"],
    script: "level 1\nframes 3\n" + tutorial + longChains(3) + "seconds 5\ndump\n",
    check: (dumps) => (starsOf(dumps[0]) > 0 ? [] : ["level 1 was not won"]),
    then: {
      args: ["--seed", "3"],
      script: toTheMenu + toTheMap + "dump\n",
      check: (dumps) => (starsOf(dumps[0]) > 0 ? [] : ["the second run did not read the win back"]),
    },
    env: { GLIMMERDROP_NOTIFICATIONS: "off" },
  },
];
