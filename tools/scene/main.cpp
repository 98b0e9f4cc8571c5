// vornhaul-scene: reads the command line and hands the work to SceneTool.
//
//   vornhaul-scene [--content-dir DIR] validate [FILE...]
//   vornhaul-scene [--content-dir DIR] stats FILE
//   vornhaul-scene [--content-dir DIR] format FILE...
//   vornhaul-scene [--content-dir DIR] get-zombies | spawn-zombie-dots | spawn-in-editor |
//                  select-non-simple | fix-name | record-objects SCENE
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "scene_tool.h"

// Options are bound to local variables that CLI11 fills while parsing, so they are read only after
// CLI11_PARSE. The int that SceneTool returns, 0 or 1, becomes the exit code.
int main(int argc, char** argv) {
  CLI::App app{"Checks, summarises and formats Vornhaul content files."};
  app.require_subcommand(1, 1);

  std::string contentDir;
  app.add_option("--content-dir", contentDir,
                 "The content folder (default: the nearest folder above each file that holds project.json)");

  std::vector<std::string> validateFiles;
  CLI::App* validate = app.add_subcommand("validate", "Loads each file as the game would; all content files when none is given");
  validate->add_option("files", validateFiles, "Content files");
  // Lets an option the subcommand does not know be matched by the app, so --content-dir may also
  // stand after the subcommand's name.
  validate->fallthrough();

  std::string statsFile;
  CLI::App* stats = app.add_subcommand("stats", "Counts the objects, components and templates of a scene or template");
  stats->add_option("file", statsFile, "A scene or template file")->required();
  stats->fallthrough();

  std::vector<std::string> formatFiles;
  CLI::App* format = app.add_subcommand("format", "Rewrites files in canonical form");
  format->add_option("files", formatFiles, "Content files")->required();
  format->fallthrough();

  // The level-building operations of a level's zombie placement tool, each on one scene file.
  struct Building {
    const char* name;
    const char* help;
    CLI::App* command = nullptr;
  };
  // Each name serves twice: as the subcommand typed and as the text Build passes to
  // LevelBuilder::Named. A name added here must be known there too, or Build refuses it.
  std::vector<Building> building = {
      {"get-zombies", "Gathers the scene's active zombies into the placement tool's list"},
      {"spawn-zombie-dots", "Puts a spawn point where each gathered zombie of a known template stands; removes them all"},
      {"spawn-in-editor", "Re-creates the recorded objects in the scene, keeping their templates' single material"},
      {"select-non-simple", "Lists the recorded templates whose mesh is not a Simplification"},
      {"fix-name", "Cuts every active object's name at its first space"},
      {"record-objects", "Records the instances of the placement tool's templates in its lists and removes them"}};
  // One variable can serve all the building commands, since require_subcommand lets a single one
  // through in a run.
  std::string buildFile;
  // Taken by reference, so the command pointer stays in the vector for the dispatch below.
  for (Building& b : building) {
    b.command = app.add_subcommand(b.name, b.help);
    b.command->add_option("scene", buildFile, "A scene file")->required();
    b.command->fallthrough();
  }

  CLI11_PARSE(app, argc, argv);

  // Left empty without --content-dir, which makes SceneTool look for a root above each file
  // instead.
  std::optional<std::filesystem::path> root;
  if (!contentDir.empty()) root = contentDir;
  tools::SceneTool tool(root, std::cout, std::cerr);
  if (validate->parsed()) return tool.Validate(validateFiles);
  if (stats->parsed()) return tool.Stats(statsFile);
  for (const Building& b : building)
    if (b.command->parsed()) return tool.Build(b.name, buildFile);
  // Exactly one subcommand was parsed and the others have been ruled out, so this one must be
  // format.
  return tool.Format(formatFiles);
}
