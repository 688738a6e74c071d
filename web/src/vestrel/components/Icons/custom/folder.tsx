import { Folder } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvFolder = lucideDrawing(Folder, "qvFolder");
