// pager-programmer-lpt-demo: the parallel-port programmer against a simulated
// bus board inside the program, for demonstrations and training without
// hardware (./scripts/run --demo --lpt). Built with the tests, never installed.
// PAGER_PROGRAMMER_LPT_SIM names the simulated pager's starting image: unset
// or "default" for the built-in image, or a table file or raw 256-byte image.
#include "app/FirstPaintReport.h"
#include "app/ProgramEnvironment.h"
#include "app/WindowMain.h"
#include "core/DefaultImage.h"
#include "files/TableFileStore.h"
#include "lpt_sim/SimulatedLptBoard.h"

#include <iostream>

namespace {

constexpr char kProgramName[] = "pager-programmer-lpt-demo";
constexpr int kSimulatedBusBase = 888;

pager::EepromImage::Bytes startingImage(const std::optional<std::string>& named)
{
    if (!named || named->empty() || *named == "default")
        return pager::DefaultImage().bytes();
    const pager::TableFileRead file = pager::readTableFile(*named);
    if (file.ok())
        return file.table->image;
    std::cerr << kProgramName << ": " << *named << " is no table file or image; the simulated pager starts with the "
              << "built-in image\n";
    return pager::DefaultImage().bytes();
}

} // namespace

int main(int argc, char** argv)
{
    pager::FirstPaintReport firstPaint(kProgramName);
    const pager::ProgramEnvironment environment = pager::readProgramEnvironment();
    pager::ProgrammerOptions options;
    options.link.ports = environment.ports;
    const pager::EepromImage::Bytes memory = startingImage(environment.simulatedBus);
    options.link.parallelPort = [memory](const pager::Clock& clock) -> std::unique_ptr<pager::ParallelPortRegisters> {
        return std::make_unique<pager::SimulatedLptBoard>(kSimulatedBusBase, memory, clock);
    };
    return pager::runWindowProgram(argc, argv, {kProgramName, PAGER_VERSION, pager::LinkKind::Lpt}, std::move(options),
                                   firstPaint, environment.reportFirstPaint);
}
