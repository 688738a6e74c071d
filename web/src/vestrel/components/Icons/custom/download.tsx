import { Download } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvDownload = lucideDrawing(Download, "qvDownload");
